namespace Util {
  function Sign(x) {
    if (!IsInteger(x)) return 0;
    if (x > 0) return 1;
    if (x < 0) return -1;
    return 0;
  }

  function Translate(elem, dx, dy) {
    elem.style["transform"] = "translate(" + dx + "px, " + dy + "px)";
  }

  function Rotate(elem, angle) {
    elem.style["transform"] = "rotate(" + angle + "deg)";
  }

  // The easing curves map the progress x (0.0 to 1.0) to the transition's
  // share done. They are the product's own shapes: several end short of 1.0
  // or overshoot, and the transition's end puts the pages in place anyway.
  function Linear(x) { return x; }

  function QuadIn(x) { return x * x; }
  function CubicIn(x) { return x * x * x; }
  function QuartIn(x) { return x * x * x * x; }
}

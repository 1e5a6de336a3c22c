// Helpers shared by the frame, the overlay and the controls: type tests,
// clamping, transforms and the easing curves of the page transitions.

namespace Util {

  function IsUndefinedOrNull(value) { return value === undefined || value === null; }
  function IsBoolean(value) { return typeof value == #boolean; }
  function IsString(value) { return typeof value == #string; }
  function IsStringOrUndefined(value) { return IsString(value) || IsUndefinedOrNull(value); }
  function IsInteger(value) { return typeof value == #integer; }
  function IsIntegerOrUndefined(value) { return IsInteger(value) || IsUndefinedOrNull(value); }
  function IsPositiveInteger(value) { return IsInteger(value) && value > 0; }
  function IsFloat(value) { return typeof value == #float; }
  function IsElement(value) { return value instanceof Element; }
  function IsFunction(value) { return typeof value == #function; }

  // The direction reaches every element from the main document's "dir".
  function IsRightToLeft(element) {
    return IsElement(element) && element.style["direction"] == "rtl";
  }

  function Saturate(x) {
    if (!IsFloat(x)) return 0.0;
    if (x < 0.0) return 0.0;
    if (x > 1.0) return 1.0;
    return x;
  }

  // One step only: an angle is never more than one turn out of range here.
  function NormalizeAngle(x) {
    if (!IsFloat(x)) return 0.0;
    if (x < -360.0) return x + 360.0;
    if (x > 360.0) return x - 360.0;
    return x;
  }

  function Clamp(x, a, b) {
    if (!IsInteger(x)) return 0;
    if (IsInteger(a) && x < a) x = a;
    if (IsInteger(b) && x > b) x = b;
    return x;
  }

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
  function QuintIn(x) { return x * x * x * x * x; }
  function ExpoIn(x) { return (Math.pow(2.0, 8.0 * x) - 1.0) / 255.0; }
  function CircIn(x) { return 1.0 - Math.sqrt(1.0 - x); }
  function ElasticIn(x) { return Math.sin(4.5 * Math.PI * x) * x * x * x * x; }
  function BounceIn(x) { return Math.pow(2.0, 6.0 * (x - 1.0)) * Math.abs(Math.sin(3.5 * Math.PI * x)); }

  function QuadOut(x) { return x * (2.0 - x); }
  function CubicOut(x) { var y = x - 1.0; return 1.0 + y * y * y; }
  function QuartOut(x) { var y = x - 1.0; return 1.0 - y * y * y * y; }
  function QuintOut(x) { var y = x - 1.0; return 1.0 + y * y * y * y * y; }
  function ExpoOut(x) { return 1.0 - Math.pow(2.0, -8.0 * x); }
  function CircOut(x) { return Math.sqrt(x); }
  function ElasticOut(x) { var y = x - 1.0; return 1.0 - Math.cos(4.5 * Math.PI * x) * y * y * y * y; }
  function BounceOut(x) { return 1.0 - Math.pow(2.0, -6.0 * x) * Math.abs(Math.cos(3.5 * Math.PI * x)); }

  function QuadInOut(x) {
    if (x < 0.5) return 2.0 * x * x;
    return (4.0 - 2.0 * x) * x - 1.0;
  }

  function CubicInOut(x) {
    if (x < 0.5) return 4.0 * x * x * x;
    var y = 2.0 * x - 2.0;
    return (x - 1.0) * y * y + 1.0;
  }

  function QuartInOut(x) {
    if (x < 0.5) return 8.0 * x * x * x * x;
    var y = x - 1.0;
    return 1.0 - 8.0 * y * y * y * y;
  }

  function QuintInOut(x) {
    if (x < 0.5) return 16.0 * x * x * x * x * x;
    var y = x - 1.0;
    return 16.0 * y * y * y * y * y + 1.0;
  }

  function ExpoInOut(x) {
    if (x < 0.5) return (Math.pow(2.0, 16.0 * x) - 1.0) / 510.0;
    return 1.0 - 0.5 * Math.pow(2.0, -16.0 * (x - 0.5));
  }

  function CircInOut(x) {
    if (x < 0.5) return 0.5 * (1.0 - Math.sqrt(1.0 - 2.0 * x));
    return 0.5 * (1.0 + Math.sqrt(2.0 * x - 1.0));
  }

  function ElasticInOut(x) {
    if (x < 0.45) return 8.0 * Math.sin(9.0 * Math.PI * x) * x * x * x * x;
    if (x < 0.55) return 0.5 + 0.75 * Math.sin(4.0 * Math.PI * x);
    var y = x - 1.0;
    return 1.0 - 8.0 * Math.sin(9.0 * Math.PI * x) * y * y * y * y;
  }

  function BounceInOut(x) {
    if (x < 0.5) return 8.0 * Math.pow(2.0, 8.0 * (x - 1.0)) * Math.abs(Math.sin(7.0 * Math.PI * x));
    return 1.0 - 8.0 * Math.pow(2.0, -8.0 * x) * Math.abs(Math.sin(7.0 * Math.PI * x));
  }
}

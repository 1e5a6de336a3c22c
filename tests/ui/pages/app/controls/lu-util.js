// The few utilities the controls take, as the frame's utility namespace gives them.
namespace Util {
  function NormalizeAngle(x) {
    if (typeof x != #float) return 0.0;
    if (x < -360.0) return x + 360.0;
    if (x > 360.0) return x - 360.0;
    return x;
  }
  function QuartInOut(x) { return x < 0.5 ? 8.0 * x * x * x * x : 1.0 - 8.0 * (x - 1.0) * (x - 1.0) * (x - 1.0) * (x - 1.0); }
  function Rotate(elem, angle) { elem.style["transform"] = "rotate(" + angle + "deg)"; }
}

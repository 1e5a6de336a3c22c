namespace Util {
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
}

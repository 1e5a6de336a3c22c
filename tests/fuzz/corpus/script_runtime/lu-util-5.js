namespace Util {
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
}

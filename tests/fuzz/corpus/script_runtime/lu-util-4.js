namespace Util {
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
}

namespace Util {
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

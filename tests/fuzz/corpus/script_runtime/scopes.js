namespace Shapes {
  const kTurn = 360.0;
  function Clamp(x, lo = 0, hi = 1) { return x < lo ? lo : x > hi ? hi : x; }
  class Box {
    this var width = 0, height = 0;
    function this(w, h) { this.width = w; this.height = h; }
    property area(v) { get return this.width * this.height; }
    function toString() { return String.printf("%dx%d", this.width, this.height); }
  }
  class Square : Box { function this(s) { super(s, s); } }
}
var sq = new Shapes.Square(3), parts = [], o = { a: 1, "b c": [2, 3] };
for (var (k, v) in o) parts.push(k);
switch (typeof sq.area) { case #integer: parts.push(sq.area); break; default: parts.push(-1); }
var total = 0, i = 0; do { total += i; i++; } while (i < 10);
var f = function(...rest) { return rest.length; }; f(1, 2, 3);
var (q, r) = (7 / 2, 7 % 2); delete o.a; 10px + 2px; 1in.toFloat(#px); sq instanceof Shapes.Box;

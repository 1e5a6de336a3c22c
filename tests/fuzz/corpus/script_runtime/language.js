class Point { function this(x, y) { this.x = x; this.y = y; } function sum() { return this.x + this.y; } }
var p = new Point(1, 2), a = [3, 1, 2].sort(), o = { k: "v", n: 1.5 };
var s = "abc,def".split(",").join("-") + String.printf("%d", p.sum());
var m = /(\w+)-(\d*)/i.exec(s); var r = s.replace(/[a-c]/g, "x");
try { throw new Error("x"); } catch (e) { s += e.message; }
for (var k in o) s += k; var j = JSON.parse(JSON.stringify(o));
function f(n) { return n < 2 ? n : f(n - 1) + f(n - 2); } f(8);
include "part.js";

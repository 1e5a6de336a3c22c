var words = "Hello, wide World! 1x2 400x265".split(/[ ,!]+/);
var m = "400x265".match(/^([1-9][0-9]*)x([1-9][0-9]*)$/), g = "a1b22c333".match(/\d+/g);
var r = "en_US".replace(/(\w+)_(\w+)/, "$2-$1") + "abc".substr(1, 1);
var re = /(?:a|b)+?c|\bd{2,}(?=e)|[^\s\S]|\u00e9/gi; while (re.exec("AbC dddE \u00c9")) {}
var j = JSON.parse("{\"a\": [1, 2.5, \"x\", null, true], \"b\": {}}"); JSON.stringify(j);
var a = [5, 3, 9].sort(function(x, y) { return x - y; }).map(:x: x * 2).filter(:x: x > 6);
var d = new Date(); var n = (12).toString(16) + "42".toInteger() + "1.5".toFloat() + Math.max(1, 2);
var s = String.printf("%s=%d %5.2f", "k", 3, 1.25); s like "k=*";

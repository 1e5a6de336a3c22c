var s = "a"; for (var i = 0; i < 5; i++) s += s; s = s.substr(0, 34);
/(a|a)*b/.test(s);

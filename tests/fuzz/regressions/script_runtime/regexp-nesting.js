var p = "(", q = ")"; for (var i = 0; i < 15; i++) { p += p; q += q; }
new RegExp(p + q);

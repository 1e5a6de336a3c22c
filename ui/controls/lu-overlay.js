// The overlay over the page frame: while it lies there the pages get no mouse
// input. A message box can blur or grey the page behind it.

include "lu-util.js";

class OverlayControl : Element {

  function ApplyFilter(params) {
    if (typeof params != #object) return;
    var filter = "";
    if (Util.IsInteger(params.blur)) {
      var blur = Util.Clamp(params.blur, 0, 100);
      if (blur != 0) filter += "blur(" + blur + "px)";
    }
    if (Util.IsInteger(params.grayscale)) {
      var grayscale = Util.Clamp(params.grayscale, 0, 100);
      if (grayscale != 0) filter += "grayscale(" + grayscale + "%)";
    }
    if (filter != "") this.style["backdrop-filter"] = filter;
  }

  function RemoveFilter() {
    this.style["backdrop-filter"] = "none";
    this.style["opacity"] = "0";
  }
}

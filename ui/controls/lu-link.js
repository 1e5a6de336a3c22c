// Links. The control holds an anchor named after it, which the page binds
// and whose clicks it handles.
class LinkControl : Element {
  function attached() {
    if (!this.id || this.$(a)) return;
    var anchor = Element.create("a");
    anchor.attributes["href"] = "";
    anchor.attributes["id"] = this.id + "-link";
    this.append(anchor);
  }
}

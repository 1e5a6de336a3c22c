// Feature cards. The caption is an element of its own, which the page binds.
class FeatureCardControl : Element {
  function attached() {
    if (this.$(caption)) return;
    var caption = Element.create("caption");
    if (this.id) caption.attributes["id"] = this.id + "-caption";
    this.append(caption);
  }
}

// Checkboxes. The element's text moves into a caption of its own beside the
// drawn box; the page binds the caption's text.
class CheckboxControl : Element {
  function attached() {
    if (!this.id || this.$(caption)) return;
    var text = this.text;
    this.clear();
    this.append(Element.create("checkmark"));
    var caption = Element.create("caption", text);
    caption.attributes["id"] = this.id + "-caption";
    this.append(caption);
    this.attributes["aria-labelledby"] = this.id + "-caption";
  }
}

// Progress bars always run from 0 to 32768, whatever the document says. A bar
// with a caption gets a title under it, which the page binds.
class ProgressControl : Element {
  const MAX = "32768";

  function attached() {
    if (this.attributes["max"] != MAX) this.attributes["max"] = MAX;
    if (!this.attributes.hasClass("caption") || this.attributes.hasClass("inline")) return;
    if (this.captionTitle !== undefined) return;
    var caption = Element.create("lu-title");
    if (this.id) caption.attributes["id"] = this.id + "-caption";
    caption.style["margin-top"] = "6px";
    var bottom = this.style["margin-bottom"];
    if (bottom) caption.style["margin-bottom"] = bottom;
    this.captionTitle = caption;
    this.parent.append(caption);
  }
}

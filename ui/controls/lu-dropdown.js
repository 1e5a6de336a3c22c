// Dropdowns. The closed field moves its choice with all four arrow keys; the
// open list follows the keyboard and the mouse with a highlight of its own.
class DropdownControl : Element {
  function attached() {
    if (!this.$(popup)) this.append(Element.create("popup"));
  }

  // The list element that holds the options.
  property options(v) {
    get return this.$(popup);
  }

  // Left and Right move like Up and Down; the behaviour acts on the key. The
  // list stays in the document while closed, so it is readied as the
  // behaviour opens it and let go as it closes.
  function onKey(evt) {
    if (evt.type != "keydown") return false;
    if (evt.keyCode == 37) evt.keyCode = 38;
    else if (evt.keyCode == 39) evt.keyCode = 40;
    else if ((evt.keyCode == 13 || evt.keyCode == 32) && !this.state.expanded) this.options.Open();
    else if (evt.keyCode == 27 && this.state.expanded) this.options.Close();
    return false;
  }

  function onMouse(evt) {
    if (evt.type != "mousedown") return false;
    if (this.state.expanded) this.options.Close();
    else this.options.Open();
    return false;
  }
}

class DropdownList : Element {
  this var lastHovered = undefined;

  function attached() { this.Open(); }
  function detached() { this.Close(); }

  function Open() {
    this.update();
    this.Link();
    var current = this.CurrentOption();
    if (current) {
      current.scrollToView();
      this.LastHovered = current;
    }
  }

  function Close() {
    if (this.lastHovered) Highlight(this.lastHovered, false);
    this.lastHovered = undefined;
  }

  // The options form a chain in document order.
  function Link() {
    var previous = undefined;
    for (var option in this.$$(option)) {
      option.previousOption = previous;
      option.nextOption = undefined;
      if (previous) previous.nextOption = option;
      previous = option;
    }
  }

  function CurrentOption() {
    for (var option in this.$$(option))
      if (option.state.current) return option;
    return undefined;
  }

  property LastHovered(v) {
    get return this.lastHovered;
    set {
      if (this.lastHovered) Highlight(this.lastHovered, false);
      this.lastHovered = v;
      if (v) Highlight(v, true);
    }
  }

  function MakeCurrent(option) {
    this.parent.value = option.attributes["value"].toInteger(option.index);
  }

  function onKey(evt) {
    if (evt.type != "keydown") return false;
    if (evt.keyCode == 13) {
      if (this.lastHovered) this.MakeCurrent(this.lastHovered);
      this.parent.state.expanded = false;
      this.Close();
      return true;
    }
    if (evt.keyCode != 38 && evt.keyCode != 40) return false;
    this.Link();
    var current = this.CurrentOption();
    // With nothing chosen yet, Down takes the first option, as on the closed
    // field; otherwise a list opened from the keyboard could not be used.
    var next = current ? (evt.keyCode == 38 ? current.previousOption : current.nextOption)
                       : (evt.keyCode == 40 ? this.$(option) : undefined);
    if (next) {
      this.MakeCurrent(next);
      this.LastHovered = next;
    }
    return true;
  }
}

class DropdownOption : Element {
  // The engine also sends these when the list opens under a resting mouse;
  // only a cursor really inside the option counts.
  function onMouse(evt) {
    if (evt.type != "mousedown" && evt.type != "mouseenter") return false;
    if (!this.IsUnderCursor()) return true;
    if (evt.type == "mouseenter" && this.parent) this.parent.LastHovered = this;
    return false;
  }

  // Without a cursor position or a laid-out option there is nothing to
  // compare, and the event goes on.
  function IsUnderCursor() {
    if (typeof view.cursorLocation != #function) return true;
    var cursor = view.cursorLocation();
    var width = this.box(#width, #border, #view);
    var height = this.box(#height, #border, #view);
    if (!width || !height) return true;
    var left = view.box(#left, #client, #screen) + this.box(#left, #border, #view);
    var top = view.box(#top, #client, #screen) + this.box(#top, #border, #view);
    return cursor[0] >= left && cursor[0] < left + width && cursor[1] >= top && cursor[1] < top + height;
  }

  property current(v) {
    get return this.state.current;
  }
}

// The list highlights its options itself: the one it let go of last may have
// left the list already when the options were replaced.
function Highlight(option, on) { option.attributes.toggleClass("highlighted", on); }

// Buttons. A mirrored button sits in a group of its own together with
// invisible duplicates that carry the texts of its mirrored siblings, so that
// all of them take the width of the widest text.
class ButtonControl : Element {
  function attached() {
    if (!this.id) return;
    // Moving the button into its group attaches it once more.
    if (this.attributes.hasClass("mirrored") && this.mirroredGroup === undefined) this.Mirror();
    if (!this.attributes.hasClass("duplicate")) this.attributes["aria-labelledby"] = this.id;
  }

  function Mirror() {
    var parent = this.parent;
    var count = parent.$$(lu-button.mirrored).length;
    var group = Element.create("group");
    group.attributes.addClass("tight");
    this.mirroredGroup = group;
    parent.append(group);
    group.append(this);
    for (var i = 0; i < count - 1; ++i) {
      var duplicate = Element.create("lu-button");
      duplicate.attributes.addClass("duplicate");
      duplicate.attributes["id"] = this.id + "-duplicate" + i;
      duplicate.attributes["aria-hidden"] = "true";
      for (var name in ["padding-left", "padding-right", "border-left-width", "border-right-width",
                        "margin-left", "margin-right"])
        duplicate.style[name] = this.style[name];
      duplicate.style["border-style"] = "solid";
      group.append(duplicate);
    }
  }
}

// The ripple of a prominent button: a circle of the pressed colour grows from
// the mouse while the button is held and shrinks again when it is let go. The
// painter fills the button with its own colour first, so the circle never
// shows outside the background area.
function RippleEffect() {
  var button = this;
  var ripple = undefined;  // what the painter draws while the ripple shows

  function Paint(gfx) {
    if (ripple === undefined) return false;
    gfx.pushLayer(#background-area);
    gfx.fillColor(color(ripple.from)).noLine().rectangle(0, 0, ripple.width, ripple.height);
    gfx.fillColor(color(ripple.to).opacity(ripple.alpha)).ellipse(ripple.x, ripple.y, ripple.radius, ripple.radius);
    gfx.popLayer();
    return true;
  }

  // Both colours come from the prominent style; without them there is nothing to draw.
  function Begin(evt, radius) {
    var from = button.style["-ripple-from-color"];
    var to = button.style["-ripple-to-color"];
    if (!from || !to) return false;
    var width = button.box(#width, #border, #self);
    var height = button.box(#height, #border, #self);
    var full = 0.0;
    for (var corner in [[0, 0], [width, 0], [0, height], [width, height]]) {
      var dx = (corner[0] - evt.x).toFloat();
      var dy = (corner[1] - evt.y).toFloat();
      full = Float.max(full, Math.sqrt(dx * dx + dy * dy));
    }
    ripple = { width: width, height: height, x: evt.x, y: evt.y, from: from, to: to,
               full: radius === undefined ? full : radius, radius: radius === undefined ? 0.0 : radius, alpha: 0.0 };
    button.paintBackground = Paint;
    return true;
  }

  function Show(radius, alpha) {
    ripple.radius = radius;
    ripple.alpha = alpha;
    button.update();
  }

  function End() {
    ripple = undefined;
    button.paintBackground = undefined;
    button.update();
  }

  // The button's own behaviour still sees every press and release.
  this.onMouse = function(evt) {
    if (evt.type == "mousedown" && Begin(evt, undefined)) {
      button.animate(function(progress) {
        if (ripple === undefined || !button.state.active) return false;
        Show(progress * ripple.full, progress);
        return true;
      }, undefined, 200);
    } else if (evt.type == "mouseup" && ripple !== undefined && Begin(evt, ripple.radius)) {
      button.animate(function(progress) {
        if (ripple === undefined || ripple.radius == 0.0 || progress >= 1.0 || !button.state.hover) {
          End();
          return false;
        }
        Show((1.0 - progress) * ripple.full, 1.0 - progress);
        return true;
      }, undefined, 200);
    }
    return false;
  };
}

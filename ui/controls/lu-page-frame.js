// The page frame: the visible page in the front buffer, the next one waiting
// in the back buffer, and the transitions that bring the back page to the
// front. The installer waits for a transition's end, so every way through
// here ends in the caller's completion.

include "lu-util.js";

class PageFrameControl : Element {
  this var front = undefined;
  this var back = undefined;
  this var CurrentBuffer = undefined;
  this var effects = undefined;
  this var effectsRightToLeft = undefined;
  this var vectors = undefined;
  this var eases = undefined;
  this var shadowSpreads = undefined;
  // The running transition, until its end part has run.
  this var animation = undefined;

  function attached() {
    this.CurrentBuffer = this.FrontBuffer;
    this.InitTransitionEffects();
    this.InitDirectionVectors();
    this.InitEaseFunctions();
    this.InitShadowSpreads();
  }

  property FrontBuffer(v) {
    get return this.TakeFront();
    set this.front = this.Replace(this.front, v);
  }

  property BackBuffer(v) {
    get return this.TakeBack();
    set this.back = this.Replace(this.back, v);
  }

  function TakeFront() {
    if (!Util.IsElement(this.front)) this.front = this.CreateBuffer(0);
    return this.front;
  }

  function TakeBack() {
    if (!Util.IsElement(this.back)) this.back = this.CreateBuffer(-1);
    return this.back;
  }

  function CreateBuffer(depth) {
    var buffer = new Element("frame");
    buffer.attributes["aria-hidden"] = "true";
    buffer.attributes["tabindex"] = "-1";
    this.append(buffer);
    return this.ResetBuffer(buffer, true, 1.0, depth);
  }

  // An element becomes the buffer; nothing empties it, and the frame it had
  // goes with the page it holds.
  function Replace(buffer, value) {
    if (Util.IsElement(value)) return value;
    if (Util.IsUndefinedOrNull(value) && Util.IsElement(buffer)) buffer.remove();
    return undefined;
  }

  function IsBufferLoaded(buffer) {
    return Util.IsElement(buffer) && Util.IsElement(buffer.first);
  }

  // A back frame is made before the kernel knows whether the page can load.
  // When it could not, the frame stays empty and is dropped here, so that the
  // buffers are as they were and no swap replaces the visible page with
  // nothing.
  function DropEmptyBackBuffer() {
    if (!Util.IsElement(this.back) || this.IsBufferLoaded(this.back)) return;
    if (this.CurrentBuffer === this.back) this.CurrentBuffer = this.front;
    this.BackBuffer = undefined;
  }

  function IsBackBufferAvailable() {
    this.DropEmptyBackBuffer();
    return Util.IsElement(this.back);
  }

  function GetBuffer(bufferName) {
    this.Settle();
    if (bufferName === "Front") return this.FrontBuffer;
    if (bufferName === "Back") return this.BackBuffer;
    return undefined;
  }

  function GetBufferNS(buffer) {
    return this.IsBufferLoaded(buffer) ? buffer.first.ns : undefined;
  }

  // The front page is replaced in place only while nothing waits behind it.
  function IsLoadBufferAllowed(bufferName) {
    this.Settle();
    if (bufferName === "Front") return !this.IsBackBufferAvailable();
    return bufferName === "Back";
  }

  function LoadBuffer(buffer, url) {
    if (!Util.IsElement(buffer) || !Util.IsString(url)) return undefined;
    buffer.load(url);
    this.CurrentBuffer = buffer;
    return this.GetBufferNS(buffer);
  }

  function FlipBuffers() {
    if (!this.IsBackBufferAvailable()) return;
    var old = this.front;
    this.front = this.back;
    this.back = undefined;
    if (Util.IsElement(old)) old.remove();
  }

  function SwapBuffers(callback) {
    this.Settle();
    this.FlipBuffers();
    this.ResetBuffer(this.FrontBuffer, true, 1.0, 0);
    this.FocusPage();
    if (Util.IsFunction(callback)) callback();
  }

  function ResetBuffer(buffer, visible, opacity, depth) {
    if (!Util.IsElement(buffer) || !Util.IsBoolean(visible) || !Util.IsFloat(opacity) || !Util.IsInteger(depth))
      return buffer;
    buffer.style["visibility"] = visible ? "visible" : "hidden";
    buffer.style["z-index"] = depth.toString();
    buffer.style["opacity"] = Util.Saturate(opacity).toString();
    Util.Translate(buffer, 0, 0);
    return buffer;
  }

  function ToggleEdgeShadow(buffer, shadow, toggle) {
    if (!Util.IsElement(buffer) || !Util.IsString(shadow)) return;
    if (toggle) buffer.attributes.addClass(shadow);
    else buffer.attributes.removeClass(shadow);
  }

  function FocusPage() {
    var root = this.FrontBuffer.first;
    if (Util.IsElement(root)) root.state.focus = true;
  }

  function ShowOverlay(params = undefined) {
    var overlay = new Element("lu-overlay");
    this.append(overlay);
    if (!Util.IsUndefinedOrNull(params) && Util.IsFunction(overlay.ApplyFilter)) overlay.ApplyFilter(params);
  }

  function HideOverlay() {
    for (var child = this.first; Util.IsElement(child); child = child.next) {
      if (child.tag != "lu-overlay") continue;
      if (Util.IsFunction(child.RemoveFilter)) child.RemoveFilter();
      child.remove();
      return;
    }
  }

  function BeginAnimation(frontOpacity, backOpacity, frontDepth, backDepth) {
    if (!this.IsBackBufferAvailable()) return;
    this.ResetBuffer(this.front, true, frontOpacity, frontDepth);
    this.ResetBuffer(this.back, true, backOpacity, backDepth);
    this.ShowOverlay();
  }

  function EndAnimation(frontOpacity, backOpacity, frontDepth, backDepth) {
    if (!this.IsBackBufferAvailable()) return;
    this.ResetBuffer(this.front, true, frontOpacity, frontDepth);
    this.ResetBuffer(this.back, true, backOpacity, backDepth);
    this.FlipBuffers();
    this.HideOverlay();
    this.FocusPage();
  }

  // An effect, duration or ease that is not usable, or no page waiting in the
  // back buffer, swaps at once: the command is answered and the front page
  // stays usable.
  function AnimateBuffers(effect, duration, ease, callback) {
    this.Settle();
    var table = Util.IsRightToLeft(this) ? this.effectsRightToLeft : this.effects;
    if (Util.IsString(effect) && (effect in table) && Util.IsPositiveInteger(duration) &&
        Util.IsString(ease) && (ease in this.eases) && this.IsBackBufferAvailable()) {
      var transition = table[effect];
      var easing = this.eases[ease];
      switch (transition.kind) {
        case #Fade: this.AnimateFade(duration, easing, callback); return;
        case #SlideOn: this.AnimateSlideOn(transition, duration, easing, callback); return;
        case #SlideOff: this.AnimateSlideOff(transition, duration, easing, callback); return;
        case #Scroll: this.AnimateScroll(transition, duration, easing, callback); return;
      }
    }
    this.SwapBuffers(callback);
  }

  // The frame's inner size in px, and the way a transition's kind moves
  // across it: the direction's unit vector times the size, with the edge
  // shadow's spread added by the caller where it shows.
  function Travel(transition) {
    var scale = 96.0 / 1in.toFloat(#px);
    var vector = this.vectors[transition.direction];
    return {
      x: this.box(#width, #inner) * scale * vector.x,
      y: this.box(#height, #inner) * scale * vector.y
    };
  }

  function Spread(transition) {
    return Util.IsString(transition.shadow) ? this.shadowSpreads[transition.shadow] : { x: 0, y: 0 };
  }

  // Runs a transition whose end part brings the new page to the front, then
  // completes. The end part runs once: at the animation's end, or earlier
  // when a buffer command settles the frame; the steps stop with it.
  function Animate(step, end, duration, callback) {
    var frame = this;
    var running = {};
    running.finish = function() {
      if (frame.animation !== running) return;
      frame.animation = undefined;
      end();
      if (Util.IsFunction(callback)) callback();
    };
    this.animation = running;
    this.animate(
      function(progress) {
        if (frame.animation !== running) return false;
        step(progress);
        return true;
      },
      running.finish,
      duration);
  }

  // A page event may answer a transition's command before its end; the
  // installer's next buffer command then meets the transition still running.
  // It ends here first, so that the command finds the new page in front and
  // no overlay, and nothing loaded meanwhile is flipped in by that end.
  function Settle() {
    if (!Util.IsUndefinedOrNull(this.animation)) this.animation.finish();
  }

  function AnimateFade(duration, easing, callback) {
    var frame = this;
    var front = this.front;
    this.BeginAnimation(1.0, 1.0, 0, -1);
    this.Animate(
      function(progress) { front.style["opacity"] = Util.Saturate(1.0 - easing(progress)).toString(); },
      function() { frame.EndAnimation(0.0, 1.0, -1, 0); },
      duration, callback);
  }

  // The new page slides in over the old one, its leading edge shadowed.
  function AnimateSlideOn(transition, duration, easing, callback) {
    var frame = this;
    var back = this.back;
    var travel = this.Travel(transition);
    var spread = this.Spread(transition);
    var w = travel.x + spread.x;
    var h = travel.y + spread.y;
    this.BeginAnimation(1.0, 1.0, -1, 0);
    this.ToggleEdgeShadow(back, transition.shadow, true);
    this.Animate(
      function(progress) {
        var f = easing(progress);
        Util.Translate(back, w * f - w, h * f - h);
      },
      function() {
        frame.ToggleEdgeShadow(back, transition.shadow, false);
        frame.EndAnimation(1.0, 1.0, -1, 0);
      },
      duration, callback);
  }

  // The old page slides away and uncovers the new one, its trailing edge shadowed.
  function AnimateSlideOff(transition, duration, easing, callback) {
    var frame = this;
    var front = this.front;
    var travel = this.Travel(transition);
    var spread = this.Spread(transition);
    var w = travel.x - spread.x;
    var h = travel.y - spread.y;
    this.BeginAnimation(1.0, 1.0, 0, -1);
    this.ToggleEdgeShadow(front, transition.shadow, true);
    this.Animate(
      function(progress) {
        var f = easing(progress);
        Util.Translate(front, w * f, h * f);
      },
      function() {
        frame.ToggleEdgeShadow(front, transition.shadow, false);
        frame.EndAnimation(1.0, 1.0, -1, 0);
      },
      duration, callback);
  }

  // Both pages move together; the frame takes the new page's colour so that
  // no gap shows between them, and keeps it.
  function AnimateScroll(transition, duration, easing, callback) {
    var frame = this;
    var front = this.front;
    var back = this.back;
    var travel = this.Travel(transition);
    var w = travel.x;
    var h = travel.y;
    var page = back.first.$(lu-page);
    var colour = Util.IsElement(page) ? page.style["background-color"] : undefined;
    this.BeginAnimation(1.0, 1.0, 0, -1);
    this.Animate(
      function(progress) {
        var f = easing(progress);
        Util.Translate(back, w * f - w, h * f - h);
        Util.Translate(front, w * f, h * f);
        frame.style["background-color"] = colour;
      },
      function() { frame.EndAnimation(1.0, 1.0, -1, 0); },
      duration, callback);
  }

  function InitTransitionEffects() {
    this.effects = {
      "Fade": { kind: #Fade },
      "SlideOn-Up": { kind: #SlideOn, direction: "Up", shadow: "shadow-top" },
      "SlideOn-Right": { kind: #SlideOn, direction: "Right", shadow: "shadow-right" },
      "SlideOn-Down": { kind: #SlideOn, direction: "Down", shadow: "shadow-bottom" },
      "SlideOn-Left": { kind: #SlideOn, direction: "Left", shadow: "shadow-left" },
      "SlideOff-Up": { kind: #SlideOff, direction: "Up", shadow: "shadow-bottom" },
      "SlideOff-Right": { kind: #SlideOff, direction: "Right", shadow: "shadow-left" },
      "SlideOff-Down": { kind: #SlideOff, direction: "Down", shadow: "shadow-top" },
      "SlideOff-Left": { kind: #SlideOff, direction: "Left", shadow: "shadow-right" },
      "Scroll-Up": { kind: #Scroll, direction: "Up" },
      "Scroll-Right": { kind: #Scroll, direction: "Right" },
      "Scroll-Down": { kind: #Scroll, direction: "Down" },
      "Scroll-Left": { kind: #Scroll, direction: "Left" }
    };
    // Right to left, the same names move the other way along the horizontal axis.
    var mirror = { "Right": "Left", "Left": "Right", "shadow-right": "shadow-left", "shadow-left": "shadow-right" };
    this.effectsRightToLeft = {};
    for (var (name, entry) in this.effects) {
      var mirrored = { kind: entry.kind };
      if (Util.IsString(entry.direction))
        mirrored.direction = (entry.direction in mirror) ? mirror[entry.direction] : entry.direction;
      if (Util.IsString(entry.shadow))
        mirrored.shadow = (entry.shadow in mirror) ? mirror[entry.shadow] : entry.shadow;
      this.effectsRightToLeft[name] = mirrored;
    }
  }

  // Screen coordinates: y grows downwards.
  function InitDirectionVectors() {
    this.vectors = {
      "Up": { x: 0, y: -1 },
      "Right": { x: 1, y: 0 },
      "Down": { x: 0, y: 1 },
      "Left": { x: -1, y: 0 }
    };
  }

  function InitEaseFunctions() {
    this.eases = {
      "Linear": Util.Linear,
      "Quad-In": Util.QuadIn, "Quad-Out": Util.QuadOut, "Quad-InOut": Util.QuadInOut,
      "Cubic-In": Util.CubicIn, "Cubic-Out": Util.CubicOut, "Cubic-InOut": Util.CubicInOut,
      "Quart-In": Util.QuartIn, "Quart-Out": Util.QuartOut, "Quart-InOut": Util.QuartInOut,
      "Quint-In": Util.QuintIn, "Quint-Out": Util.QuintOut, "Quint-InOut": Util.QuintInOut,
      "Expo-In": Util.ExpoIn, "Expo-Out": Util.ExpoOut, "Expo-InOut": Util.ExpoInOut,
      "Circ-In": Util.CircIn, "Circ-Out": Util.CircOut, "Circ-InOut": Util.CircInOut,
      "Elastic-In": Util.ElasticIn, "Elastic-Out": Util.ElasticOut, "Elastic-InOut": Util.ElasticInOut,
      "Bounce-In": Util.BounceIn, "Bounce-Out": Util.BounceOut, "Bounce-InOut": Util.BounceInOut
    };
  }

  // How far the edge shadow reaches beyond the frame, in px.
  function InitShadowSpreads() {
    this.shadowSpreads = {
      "shadow-top": { x: 0, y: -46 },
      "shadow-right": { x: 46, y: 0 },
      "shadow-bottom": { x: 0, y: 46 },
      "shadow-left": { x: -46, y: 0 }
    };
  }
}

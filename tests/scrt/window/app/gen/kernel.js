const Host = view.GetHost();
var allowClose = false;
var agreed = "No";

function Answer(name) {
  Host.ResolveSyscall(["Event:" + name, "Agree:" + agreed, "Page:" + $(#page).ns.PageName()]);
}

self.on("click", "#next", function(evt) { Answer(this.attributes.hasClass("bound") ? "Next" : "Unbound"); return true; });
self.on("change", "#agree", function(evt) { agreed = this.value ? "Yes" : "No"; return true; });
self.on("change", "#language", function(evt) { Answer("Language " + this.value); return true; });
self.closing = function(reason) {
  Answer("Closing " + reason);
  return allowClose;
};

view.on("resolutionchange", function() { Answer("Dpi " + 1in.toFloat(#px).toInteger()); });

namespace Syscall {
  // Commands of the host: the answer leaves through the host object.
  function GetList(a, b) {
    Host.ResolveSyscall([a, b, Host.GetBrand(), (1in.toFloat(#px) > 0).toString()]);
    return "answered";
  }
  function Animate() {
    $(#next).animate(function(p) { return true; }, function() { Answer("Animated"); }, 100);
  }
  function Dress() {
    view.windowCaption = "Setup";
    view.windowIcon = "images/setup.ico";
    view.windowFrame = #solid;
    view.windowMinSize = [300, 200];
    view.move(40, 30, 320, 240, true);
    return [view.box(#width, #client, #screen), view.box(#height, #client, #screen), view.box(#left, #client, #screen)];
  }
  function Info(n) { return { page: $(#page).ns.PageName(), list: [n + 1, "two", true], none: [] }; }
  function AllowClose() { allowClose = true; }
  function CloseByCode() { view.close(); }
  function Fail() { throw "broken"; }
  // Takes what the host gives (from "view" or "host", shaped as shape) while
  // holding 60 of the 64 MiB that scripts may hold: it does not fit.
  function TakeWhenFull(from, shape) {
    var full = "ab";
    for (var i = 0; i < 23; i++) full += full;
    var more = full.substring(0, 14680064);
    return from == "view" ? view.GiveHeld(shape) : Host.GiveHeld(shape);
  }
  // The laid-out box of the button, as pages read their geometry.
  function Boxes() {
    var b = $(#next);
    return [b.box(#width, #border, #self), b.box(#height, #border, #self), b.box(#left, #border, #self),
            b.box(#right, #border, #view) - b.box(#left, #border, #view), b.box(#width, #inner)];
  }
}

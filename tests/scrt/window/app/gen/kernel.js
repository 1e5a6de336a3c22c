const Host = view.GetHost();
var allowClose = false;
var agreed = "No";

function Answer(name) {
  Host.ResolveSyscall(["Event:" + name, "Agree:" + agreed, "Page:" + $(#page).ns.PageName()]);
}

self.on("click", "#next", function(evt) { Answer(this.attributes.hasClass("bound") ? "Next" : "Unbound"); return true; });
self.on("change", "#agree", function(evt) { agreed = this.value ? "Yes" : "No"; return true; });
self.closing = function(reason) {
  Answer("Closing " + reason);
  return allowClose;
};

namespace Syscall {
  // Commands of the host: the answer leaves through the host object.
  function GetList(a, b) {
    Host.ResolveSyscall([a, b, Host.GetBrand(), (1in.toFloat(#px) > 0).toString()]);
    return "answered";
  }
  function Animate() {
    $(#next).animate(function(p) { return true; }, function() { Answer("Animated"); }, 100);
  }
  function AllowClose() { allowClose = true; }
  function Fail() { throw "broken"; }
}

class NextButton : Element {
  function attached() { this.attributes.addClass("bound"); }
  // Runs while the window's document closes: the host is still there.
  function detached() { Host.ResolveSyscall(["Detached " + this.id]); }
}

class NextButton : Element {
  function attached() { this.attributes.addClass("bound"); }
}

// The product's logo: a click spins it five turns, easing in and out.
include "lu-util.js";

class ProductLogoControl : Element {
  const SPIN_MS = 2000;
  const SPIN_TURNS = 5;

  this var angleValue = 0.0;
  this var spinning = false;

  function attached() {
    this.angle = 0.0;
    this.spinning = false;
  }

  // Positive angles turn the logo counter-clockwise.
  property angle(v) {
    get return this.angleValue;
    set {
      this.angleValue = Util.NormalizeAngle(v);
      Util.Rotate(this, -(this.angleValue.toInteger()));
    }
  }

  function onMouse(evt) {
    if (evt.type == "mouseup" && !this.spinning) this.Spin();
    return false;
  }

  function Spin() {
    var logo = this;
    this.spinning = true;
    this.animate(function(progress) {
      logo.angle = SPIN_TURNS * 360.0 * Util.QuartInOut(progress);
      return true;
    }, function() {
      logo.angle = 0.0;
      logo.spinning = false;
    }, SPIN_MS);
  }
}

// A page frame reduced to what the kernel asks of it: two buffers, loads and
// plain swaps (an animation swaps at once).
class TestFrame : Element {
  this var front = undefined;
  this var back = undefined;
  this var CurrentBuffer = undefined;

  function attached() { this.CurrentBuffer = this.GetBuffer("Front"); }

  function NewBuffer() {
    var frame = Element.create("frame");
    this.append(frame);
    return frame;
  }
  function IsBackBufferAvailable() { return this.back !== undefined; }
  function IsLoadBufferAllowed(name) { return name == "Back" || (name == "Front" && this.back === undefined); }
  function GetBuffer(name) {
    if (name == "Front") {
      if (this.front === undefined) this.front = this.NewBuffer();
      return this.front;
    }
    if (name != "Back") return undefined;
    if (this.back === undefined) this.back = this.NewBuffer();
    return this.back;
  }
  function GetBufferNS(buffer) { return buffer.ns; }
  function LoadBuffer(buffer, url) {
    if (typeof url != #string) return undefined;
    buffer.load(url);
    this.CurrentBuffer = buffer;
    return buffer.ns;
  }
  function SwapBuffers(callback) {
    if (this.back !== undefined) {
      this.front.detach();
      this.front = this.back;
      this.back = undefined;
      this.CurrentBuffer = this.front;
    }
    if (typeof callback == #function) callback();
  }
  function AnimateBuffers(effect, duration, ease, callback) { this.SwapBuffers(callback); }
  function ShowOverlay(params) {}
  function HideOverlay() {}
}

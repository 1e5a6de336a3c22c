// The window moved to a display of another scale, or the scale changed.
view.on("resolutionchange", function() { Lumora.OnDPIChanged(); });

self.closing = function(reason) {
  return Lumora.OnSelfClosing(Lumora.IsUndefinedOrNull(reason) ? "" : reason.toString());
};

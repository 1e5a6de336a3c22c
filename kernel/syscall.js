// The installer's commands, called by the native side with string arguments.
// Each hands them to the kernel with the source marker that makes it answer.

// JSIS Interface Functions
namespace Syscall {
  function Init() { Lumora.Init("syscall"); }
  function LoadPage(position, htmlFile) { Lumora.LoadPage(position, htmlFile, "syscall"); }
  function SwapBuffers() { Lumora.SwapBuffers("syscall"); }
  function AnimateBuffers(effect, duration, ease) { Lumora.AnimateBuffers(effect, duration, ease, "syscall"); }
  function ChangeLanguage(language) { Lumora.ChangeLanguage(language, "syscall"); }
  function ChangeDefaultValue(propertyName, newDefaultValue) { Lumora.ChangeDefaultValue(propertyName, newDefaultValue, "syscall"); }
  function ChangeOverrideValue(propertyName, newOverrideValue) { Lumora.ChangeOverrideValue(propertyName, newOverrideValue, "syscall"); }
  function ChangeValue(propertyName, newValue) { Lumora.ChangeValue(propertyName, newValue, "syscall"); }
  function AppendValue(propertyName, newKey, newValue) { Lumora.AppendValue(propertyName, newKey, newValue, "syscall"); }
  function TriggerUpdate(propertyName) { Lumora.TriggerUpdate(propertyName, "syscall"); }
  function WaitForSingleEvent() { Lumora.WaitForSingleEvent("syscall"); }
  function CenterWindowOnPrimaryDisplay() { Lumora.CenterWindowOnPrimaryDisplay("syscall"); }
  function ShowWindow() { Lumora.ShowWindow("syscall"); }
  function HideWindow() { Lumora.HideWindow("syscall"); }
  function MinimizeWindow() { Lumora.MinimizeWindow("syscall"); }
  function RestoreWindow() { Lumora.RestoreWindow("syscall"); }
  function ShowWindowBorder() { Lumora.ShowWindowBorder("syscall"); }
  function HideWindowBorder(shadow) { Lumora.HideWindowBorder(shadow, "syscall"); }
  function MessageBox(text, caption, buttons, icon) { Lumora.MessageBox(text, caption, buttons, icon, "syscall"); }
}

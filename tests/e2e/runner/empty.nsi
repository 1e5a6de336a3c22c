; An installer that does nothing: the runner's own test needs only something to build.
Unicode true
SilentInstall silent
RequestExecutionLevel user
OutFile "${OUT}"
Section
SectionEnd

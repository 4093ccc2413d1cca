# A library that links one above it: the layer check must name it.
quobble_library(framework_services DEPS platform_win32 framework_app)

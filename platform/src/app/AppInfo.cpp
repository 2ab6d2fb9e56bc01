// app_info: an empty record names no thread, team or port.
#include <AppInfo.h>

app_info::app_info() : thread(-1), team(-1), port(-1), flags(0), ref(), signature() {}

app_info::~app_info() = default;

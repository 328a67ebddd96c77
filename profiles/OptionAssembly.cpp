#include "profiles/OptionAssembly.h"

void BuildEncoderOptions(const QString&, QString&) {}

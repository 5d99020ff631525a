/*
 * The first instance constructed becomes App(), until that instance is destroyed.
 */
#include "services/ApplServices.h"

namespace {
ApplServices* theApp = nullptr;
}

ApplServices::ApplServices() {
  if (!theApp) theApp = this;
}

ApplServices::~ApplServices() {
  if (theApp == this) theApp = nullptr;
}

ApplServices* App() { return theApp; }

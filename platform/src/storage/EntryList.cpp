// BEntryList: the interface alone.
#include <EntryList.h>

BEntryList::BEntryList() {}

BEntryList::~BEntryList() {}

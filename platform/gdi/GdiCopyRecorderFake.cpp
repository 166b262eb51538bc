/*
 * Counts copies through the copy hook; the hook takes a plain function, so Record finds its
 * recorder through Current, null when none lives.
 */
#include "platform/gdi/GdiCopyRecorderFake.h"

namespace plat {

namespace {

GdiCopyRecorder* Current = nullptr;

}  // namespace

GdiCopyRecorder::GdiCopyRecorder() : previous(InstallGdiCopyHook(&GdiCopyRecorder::Record)) { Current = this; }

GdiCopyRecorder::~GdiCopyRecorder()
{
    InstallGdiCopyHook(previous);
    Current = nullptr;
}

void GdiCopyRecorder::Record(GdiCopy copy)
{
    if (Current) ++Current->counts[int(copy)];
}

}  // namespace plat

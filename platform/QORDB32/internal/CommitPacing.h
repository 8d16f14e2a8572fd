// What a library commit asks of the process's commit batch (CommitBatch.h).
#pragma once

#include <string>

namespace qordb {

// Asked just before a library database's COMMIT: true when this commit must
// sync (no batch lives, or the batch's period has passed since the last
// commit that synced; this one then counts as that commit).
bool CommitMustSync();
// The library database strPath committed without a sync: the batch's end
// makes its write-ahead log durable.
void CommittedWithoutSync(const std::string& strPath);

}  // namespace qordb

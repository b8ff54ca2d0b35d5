#ifndef MTK_FILEATTRIBUTES_H
#define MTK_FILEATTRIBUTES_H

#include <sys/stat.h>

#include <string>

namespace Orvanta {
namespace mtk {

/// Gives the open file `fd` what decides who may do what with the file `earlier` (whose
/// status is `earlierStatus`): its owner and group, its extended attributes (the access
/// control list among them, as the attribute "system.posix_acl_access") and its
/// permissions. Attributes the new file has and the earlier one had not, such as an
/// access control list inherited from the folder's default, are removed.
///
/// False when the new file cannot be given exactly these: an owner or an attribute the
/// user may not give, or a permission bit the system clears (a set-group-ID bit of a
/// group the user is not in). Then the file must not take the earlier one's place, as it
/// would give someone access the earlier file did not give, or take some away.
bool takeOverFileAttributes(int fd, const std::string& earlier, const struct stat& earlierStatus);

} // namespace mtk
} // namespace Orvanta

#endif

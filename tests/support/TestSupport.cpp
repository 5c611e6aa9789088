// Shared test helpers live in this folder.
namespace testsupport {
int linkAnchor = 0;
}

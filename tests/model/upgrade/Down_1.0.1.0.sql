/* From the schema one version later back to 1.0.1.0: bookmarks can neither be edited nor removed with their cells. */

DROP PROCEDURE UPDATE_PROPERTY_CELLS_DATA;
#
DROP PROCEDURE UPDATE_BOOKMARK;
#
DROP PROCEDURE REMOVE_BOOKMARK;
#

/* From the schema one version later back to 1.0.1.5: no CLEAN_BINARY yet. */

DROP PROCEDURE CLEAN_BINARY;
#

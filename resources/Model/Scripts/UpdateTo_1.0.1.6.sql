/* Schema 1.0.1.6: a stored binary can be emptied. */

CREATE OR ALTER PROCEDURE CLEAN_BINARY (
    ID_BINARY INTEGER NOT NULL)
AS
BEGIN
    /* Only a binary whose content was written completely (it has a hash) is emptied. */
    IF (EXISTS (SELECT ID FROM BINARIES WHERE ID = :ID_BINARY AND "HASH" IS NOT NULL)) THEN
    BEGIN
        DELETE FROM DATAS WHERE ID_BINARY = :ID_BINARY;
        UPDATE BINARIES SET "HASH" = NULL WHERE ID = :ID_BINARY;
    END
END;
#
UPDATE "VERSION" SET FILE_VERSION = '1.0.1.6';
#

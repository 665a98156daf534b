/* Schema 1.0.1.5: removing properties keeps the data of their names. */

CREATE OR ALTER PROCEDURE REMOVE_PROPERTIES (
    ID_KRITEM INTEGER)
AS
DECLARE VARIABLE VALUE_DATA INTEGER;
BEGIN
    /* Deleting the value's data removes its cell and, through it, the property; name cells stay. */
    FOR SELECT C.ID_DATA FROM PROPERTIES P JOIN PROPERTY_CELLS C ON C.ID = P.ID_CELL_VALUE
        WHERE P.ID_KRITEM = :ID_KRITEM INTO :VALUE_DATA
    DO
        DELETE FROM DATAS WHERE ID = :VALUE_DATA;
END;
#
UPDATE "VERSION" SET FILE_VERSION = '1.0.1.5';
#

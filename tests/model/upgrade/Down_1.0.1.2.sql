/* From the schema one version later back to 1.0.1.2: no views of the properties. */

DROP VIEW PROPERTIES_NAME_VALUE_VIEW;
#
DROP VIEW PROPERTIES_NAME_VIEW;
#

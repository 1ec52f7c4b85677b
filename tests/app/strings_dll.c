/* A module that carries nothing but a string table for the product-data tests. */
int zephyn_string_table_marker;

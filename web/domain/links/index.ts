// Link tables: tags of entities and saved filters, colours of saved filters.

export * from './linkTables';

// The link tables live in the data layer, where tags, saved filters and purges reach them too.
export * from '../../domain/links/linkTables';

// Search and filters: saved filters and the conditions of a place's filter chips.

export * from './filterConditions';
export * from './savedFiltersRepository';

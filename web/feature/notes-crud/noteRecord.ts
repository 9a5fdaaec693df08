// The note record lives in the data layer, where the search reads it too.
export * from '../../domain/notes/noteRecord';

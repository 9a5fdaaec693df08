export * from './tagsRepository';

export * from './taskChecks';
export * from './tasksRepository';

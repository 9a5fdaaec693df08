export * from './sectionSwitch';
export * from './exitAnswers';

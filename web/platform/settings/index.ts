export * from './setting';
export * from './keys';
export { useSetting } from './useSetting';

import type { StoreStep } from './bootTypes';

/** One step that runs `steps` at the same time (their loads overlap); the stores keep the steps' order. */
export function storeStepsTogether(...steps: readonly StoreStep[]): StoreStep {
  return async (context) => (await Promise.all(steps.map((step) => step(context)))).flat();
}
